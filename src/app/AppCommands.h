#pragma once

#include "framework/CommandTarget.h"

class CVelmoraMainApp;

// The application's command table: About box, manual, the framework's new
// and open commands and the recent projects. A link of the main
// frame's routing, after the active document window.
class CAppCommands : public CCmdTarget
{
public:
    explicit CAppCommands(CVelmoraMainApp &app);
    ~CAppCommands() override;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override;

private:
    static bool isRecentCommand(unsigned id);
    void OnFileNew();
    void OnFileOpen();
    void OnAbout();

    CVelmoraMainApp &m_app;
};
