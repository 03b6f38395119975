#pragma once

#include <QString>

#include <stdexcept>

namespace korvel {

// The one base of the program's own errors: a message in German, ready to show as it is.
// The general error display shows message() for every error derived from it.
class Error : public std::runtime_error
{
  public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

  private:
    QString m_message;
};

} // namespace korvel
