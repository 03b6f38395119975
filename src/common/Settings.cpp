/*
 * Wraps QSettings in the native format at user scope under the current organisation and
 * application names. It also moves the values once from the legacy organisation name to the
 * current one.
 */
#include "common/Settings.h"

#include <QFile>

namespace korvel {

Settings::Settings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, Organization, Application)
{
}

QString Settings::text(const QString& name) const
{
    return m_settings.value(name).toString();
}

void Settings::setText(const QString& name, const QString& value)
{
    m_settings.setValue(name, value);
}

// A key exists when it holds any value or group. Off Windows, an existing configuration file
// counts even when it is empty.
bool Settings::keyExists(const QString& organization)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, organization, Application);
    if (!s.allKeys().isEmpty() || !s.childGroups().isEmpty())
        return true;
#ifndef Q_OS_WIN
    return QFile::exists(s.fileName());
#else
    return false;
#endif
}

bool Settings::migrateLegacyKey()
{
    if (!keyExists(LegacyOrganization) || keyExists(Organization))
        return false;
    QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, LegacyOrganization,
                     Application);
    QSettings current(QSettings::NativeFormat, QSettings::UserScope, Organization, Application);
    for (const QString& key : legacy.allKeys())
        current.setValue(key, legacy.value(key));
    current.sync();
    if (current.status() != QSettings::NoError)
        return false; // keep the old key rather than lose values
    // The legacy key is cleared only after the copy has synced without error. Off Windows its file
    // is also removed, so keyExists stops reporting it.
    legacy.clear();
    legacy.sync();
#ifndef Q_OS_WIN
    QFile::remove(legacy.fileName());
#endif
    return true;
}

} // namespace korvel
