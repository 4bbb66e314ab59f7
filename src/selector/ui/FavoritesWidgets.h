#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace kestra {

class Favorites;
class Session;

// The penguin: dances dropped on it become favorites, a left press turns
// the favorites mode on or off, another button opens the remove list.
// Bordered while the mode is on or a row is dragged over it.
class FavoritesPenguin : public QWidget {
  Q_OBJECT
 public:
  explicit FavoritesPenguin(Favorites& favorites, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {52, 64}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  Favorites& m_favorites;
};

// The speech bubble beside the penguin.
class FavoritesBubble : public QLabel {
  Q_OBJECT
 public:
  explicit FavoritesBubble(Favorites& favorites, QWidget* parent = nullptr);
  void refresh();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  Favorites& m_favorites;
};

// "Remove Favorites": the current programmer's list, "Remove Selected",
// "Save" and "Exit; No Save". Dances dropped on the list are added.
class RemoveFavoritesFrame : public QFrame {
  Q_OBJECT
 public:
  explicit RemoveFavoritesFrame(Favorites& favorites, QWidget* parent = nullptr);
  QListWidget* list() const { return m_list; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* exitButton() const { return m_exit; }
  void refresh();

 private:
  Favorites& m_favorites;
  QLabel* m_caption;
  QListWidget* m_list;
  QPushButton* m_remove;
  QPushButton* m_save;
  QPushButton* m_exit;
};

// Makes a widget (the Repertoire frame) a place to drop favorites.
void acceptFavoriteDrops(QWidget* target, Favorites& favorites);

}  // namespace kestra
