#include "LocalText.h"

#include "pellux/AppOptions.h"

QString LocalText::text() const
{
    return IsKoreanInterface() && !ko.isEmpty() ? ko : en;
}

bool IsKoreanInterface()
{
    // The program's own option key; the plug-in sees only the options store.
    const QString language = CAppOptions::GetInstance().GetOptStr(QStringLiteral("App.Language"), QString());
    return language.compare(u"KOREAN", Qt::CaseInsensitive) == 0;
}
