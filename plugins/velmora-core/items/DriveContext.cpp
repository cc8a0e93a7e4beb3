/*
 * Looks up interface texts and shows messages through the host, with a fallback in each method
 * while pAppImpl is null.
 */
#include "items/DriveContext.h"

#include "model/LocalText.h"
#include "model/PluginLog.h"

QString DriveContext::Text(PluginStringId id) const
{
    return pAppImpl ? pAppImpl->LoadPluginString(stringFolder, id) : QString();
}

QString DriveContext::Text(const LocalText &text) const
{
    // Without the host the flag is false, as for an interface that is not Korean.
    return text.text(pAppImpl && pAppImpl->IsKoreanInterface());
}

void DriveContext::ShowMessage(const QString &text, IPromptService::Icon icon) const
{
    if (!pAppImpl) {
        qCWarning(lcVelmora).noquote() << "no host to show:" << text;
        return;
    }
    pAppImpl->GetPromptService().messageBox(text, Text(IDS_VELMORA_COMMAND_TITLE), IPromptService::Ok, icon);
}
