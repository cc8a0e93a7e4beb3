/*
 * Chooses between the two languages of a text by the application's language option, compared
 * without regard to case.
 */
#include "LocalText.h"

#include "framework/AppOptionKeys.h"
#include "pellux/AppOptions.h"

QString LocalText::text() const
{
    return IsKoreanInterface() && !ko.isEmpty() ? ko : en;
}

bool IsKoreanInterface()
{
    const QString language = CAppOptions::GetInstance().Get(Opt::kLanguage);
    return language.compare(u"KOREAN", Qt::CaseInsensitive) == 0;
}
