#pragma once

#include <QString>

class QTreeWidget;

// What the side-by-side control reports to its owner.
class ISidexSideCtrlEvent
{
public:
    virtual ~ISidexSideCtrlEvent() = default;
    // 0 a stored project file, 1 default values, 2 an online drive, 3 a new connection.
    virtual void OnSourceSelected(int kind) = 0;
    virtual void OnItemDblClick(QTreeWidget *tree) = 0;
    virtual void OnLeftPathChanged(const QString &path) = 0;
    virtual void OnRightPathChanged(const QString &path) = 0;
};
