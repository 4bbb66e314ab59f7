/*
 * Runs the added steps in the order they were added, catching any exception from a step so that
 * the later steps still run, and returns the names of those that threw.
 */
#include "app/ShutdownSequence.h"

#include <exception>

namespace kestra {

void ShutdownSequence::add(const QString& name, Step step) {
  m_steps.push_back({name, std::move(step)});
}

QStringList ShutdownSequence::run() const {
  QStringList failed;
  for (const Named& s : m_steps) {
    try {
      s.step();
    } catch (...) {
      failed << s.name;
    }
  }
  return failed;
}

QStringList ShutdownSequence::stepNames() const {
  QStringList names;
  for (const Named& s : m_steps) names << s.name;
  return names;
}

}  // namespace kestra
