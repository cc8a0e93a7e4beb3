#pragma once

#include "link/DriveScan.h"

#include <QDialog>

#include <memory>
#include <vector>

class CConnectionForm;
class IItem;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;
struct DriveContext;

// Scans a serial line or a TCP address for drives, lists each one found with
// its model and version, and adds those the user ticks below the project,
// each with the settings that reached it and the values read from it.
class CFindDrivesDialog : public QDialog
{
    Q_OBJECT

public:
    CFindDrivesDialog(DriveContext &context, IItem &project, QWidget *parent);
    ~CFindDrivesDialog() override;

    // Asks every address of the fields; returns when the scan ended or was cancelled.
    void Scan();
    void CancelScan();
    bool IsScanning() const { return m_pScan != nullptr; }
    // Adds the ticked drives and closes the dialog.
    void AddChecked();

    // Escape and Close during a scan only end the scan.
    void reject() override;

private:
    QWidget *makeRangeFields();
    QString problem() const;
    void showFound(const FoundDrive &drive);
    void showProgress(int done, int total);
    void scanEnded(const CDriveScan &scan, int total);
    void updateButtons();

    DriveContext &m_context; // not owned: the factory's
    IItem &m_project;        // not owned: the open project's item, which outlives the dialog
    CConnectionForm *m_pForm;
    QSpinBox *m_pFirstUnit;
    QSpinBox *m_pLastUnit;
    QListWidget *m_pRates;
    QPushButton *m_pScanButton;
    QPushButton *m_pCancelButton;
    QPushButton *m_pAddButton;
    QProgressBar *m_pProgress;
    QLabel *m_pStatus;
    QTreeWidget *m_pFound;
    std::vector<FoundDrive> m_found;     // by the rows of m_pFound
    std::unique_ptr<CDriveScan> m_pScan; // while a scan runs
};
