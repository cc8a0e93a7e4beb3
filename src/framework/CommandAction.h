#pragma once

#include <QAction>

// A menu entry, toolbar or ribbon button's action that carries its command ID;
// one action per command is shared by every bar that offers the command.
class CCommandAction : public QAction
{
public:
    CCommandAction(unsigned id, QObject *parent) : QAction(parent), m_nID(id) {}

    unsigned commandId() const { return m_nID; }

private:
    unsigned m_nID;
};
