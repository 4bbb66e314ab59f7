#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kestra {

// An ordered list of shutdown steps. Every step runs even when an earlier
// one failed: a failure at exit must not cost the later saves.
class ShutdownSequence {
 public:
  using Step = std::function<void()>;

  void add(const QString& name, Step step);
  // Runs every step in order; returns the names of the steps that failed.
  QStringList run() const;
  QStringList stepNames() const;

 private:
  struct Named {
    QString name;
    Step step;
  };
  std::vector<Named> m_steps;
};

}  // namespace kestra
