#pragma once

#include <QDialog>

class CDriveItem;
class CDriveModel;
class QComboBox;
class QLabel;
class QTableWidget;
struct DriveContext;

// Lets the user pick another version of a drive's model and shows what the
// move does to each parameter, the changes first; Apply accepts it.
class CMigrationDialog : public QDialog
{
public:
    CMigrationDialog(const DriveContext &context, const CDriveItem &drive, QWidget *parent);

    // The chosen version; null when the model has no other.
    const CDriveModel *GetTarget() const;

private:
    void showPlan();

    const DriveContext &m_context; // not owned: the factory's
    const CDriveItem &m_drive;     // not owned: the project's
    QComboBox *m_pVersions;
    QTableWidget *m_pPlan;
    QLabel *m_pSummary;
};
