#pragma once

#include <QWidget>

class QCheckBox;

namespace kestra {

class Session;

// "Show in Histograms:" with "Queue" and "Played", and the four groups of
// three bars (type, energy, complexity, age) with their counts.
class HistogramsWidget : public QWidget {
  Q_OBJECT
 public:
  explicit HistogramsWidget(Session& session, QWidget* parent = nullptr);

  QCheckBox* queueBox() const { return m_queue; }
  QCheckBox* playedBox() const { return m_played; }

 protected:
  void paintEvent(QPaintEvent*) override;
  QSize sizeHint() const override { return {260, 120}; }

 private:
  Session& m_session;
  QCheckBox* m_queue;
  QCheckBox* m_played;
};

}  // namespace kestra
