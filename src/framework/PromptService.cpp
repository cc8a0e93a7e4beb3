/*
 * Hands out the installed prompt service, or a scripted fallback while none is installed.
 */
#include "framework/PromptService.h"

#include "framework/ScriptedPromptService.h"

namespace Prompt {
namespace {
IPromptService *g_installed = nullptr;

IPromptService &fallback()
{
    static CScriptedPromptService answersNo;
    return answersNo;
}
} // namespace

IPromptService &service()
{
    return g_installed ? *g_installed : fallback();
}

void install(IPromptService *s)
{
    // Only the pointer is kept, so the owner must install null before destroying the service.
    g_installed = s;
}

int messageBox(const QString &text, IPromptService::Buttons buttons, IPromptService::Icon icon)
{
    return service().messageBox(text, QString(), buttons, icon);
}

} // namespace Prompt
