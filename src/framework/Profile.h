#pragma once

#include <QSettings>
#include <QString>

// The per-user profile: organisation "Kestrin", application "Torvane".
// On Linux an INI file under the XDG config folder, on Windows the registry.
namespace Profile {

inline constexpr char16_t kCompany[] = u"Kestrin";
inline constexpr char16_t kApplication[] = u"Torvane";

// Where the options store lives in the profile: one place for every language.
inline constexpr char16_t kOptionsPath[] = u"Options\\";

// Sets the organisation and application names that every QSettings uses.
void setCompanyKey();

// Profile functions of the framework: values below a section.
QString getString(const QString &section, const QString &entry, const QString &defaultValue = {});
void writeString(const QString &section, const QString &entry, const QString &value);
int getInt(const QString &section, const QString &entry, int defaultValue);
void writeInt(const QString &section, const QString &entry, int value);

} // namespace Profile
