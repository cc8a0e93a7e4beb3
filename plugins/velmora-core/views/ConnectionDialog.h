#pragma once

#include <QDialog>

class CConnectionForm;
class CDriveData;
struct DriveContext;

// The connection settings of one drive, kept in its property group
// kConnectionSettingsGroup; OK stores them and marks the project changed.
class CConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    CConnectionDialog(const DriveContext &context, CDriveData &data, QWidget *parent);

    void accept() override;

private:
    const DriveContext &m_context; // not owned: the factory's
    CDriveData &m_data;            // not owned: the drive's
    CConnectionForm *m_pForm;
};
