#pragma once

#include "link/LineRun.h"

#include <QDialog>

#include <vector>

class CDriveItem;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct DriveContext;

// What a compare over the line found: per drive whether it was online, its
// model and version as found, and every value the drive holds otherwise
// than the project (code, name, project value, drive value). Filters by
// drive, by drift and by text; Compare Details opens the detailed
// comparison of the project's drive with the drive as read. Before a write
// to the line it is the one confirmation: every value that will change,
// with Write and Cancel.
class CDriftReportWindow : public QDialog
{
public:
    enum class Purpose { Report, ConfirmWrite };

    // drives: the project's drives in the order of the run's drives.
    CDriftReportWindow(DriveContext &context, const CLineRun &run, std::vector<CDriveItem *> drives, Purpose purpose,
                       QWidget *parent);

    // The detailed comparison of the selected row's drive; false when it was not read.
    bool ShowDetails();
    QTreeWidget *GetTree() const { return m_pTree; }

private:
    void fill();
    QTreeWidgetItem *driveRow(size_t at) const;
    void applyFilters();
    int selectedDrive() const;
    void updateButtons();

    DriveContext &m_context;            // not owned: the factory's
    const CLineRun &m_run;              // not owned: the caller's, which outlives the window
    std::vector<CDriveItem *> m_drives; // not owned: the project's
    QComboBox *m_pDrive;
    QCheckBox *m_pOnlyDrifted;
    QLineEdit *m_pText;
    QTreeWidget *m_pTree;
    QPushButton *m_pDetails;
};
