#pragma once

#include <array>

#include <QWidget>

class QLabel;

namespace kestra {

class Session;

// Under the Selector: energy, complexity, choreographer, country (or
// choreographer) and length of the dance under the pointer, and its
// comment on a line of its own, placed by the comment's length.
class HoverStrip : public QWidget {
  Q_OBJECT
 public:
  HoverStrip(Session& session, QWidget* parent = nullptr);

  // The pointer is over a row showing this text (Selector, Program, Holder).
  void showHoverInfo(const QString& rowText);
  QLabel* label(int i) const { return m_labels[static_cast<std::size_t>(i)]; }
  QLabel* commentLine() const { return m_comment; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Session& m_session;
  std::array<QLabel*, 5> m_labels{};
  QLabel* m_comment;
};

}  // namespace kestra
