#include "framework/ActionCmdUI.h"

#include <QAction>

void CActionCmdUI::Enable(bool enable)
{
    CCmdUI::Enable(enable);
    m_pAction->setEnabled(enable);
}

void CActionCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    m_pAction->setCheckable(true);
    m_pAction->setChecked(check != 0);
    // A menu draws the check of an entry with an icon only as a frame round
    // the icon, which reads as no check at all; toolbars keep the icon.
    m_pAction->setIconVisibleInMenu(false);
}

void CActionCmdUI::SetText(const QString &text)
{
    CCmdUI::SetText(text);
    m_pAction->setText(text);
    // Qt shows the icon text where the text is empty; it now follows the text.
    m_pAction->setIconText(QString());
}
