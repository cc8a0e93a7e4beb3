/*
 * Builds one form for two jobs and does the job itself on OK. Both public constructors delegate to
 * the private one for the fields and buttons, then fill them; the template ID they pass is what
 * OnOK() later reads to choose take() or rename(). A bad name is answered with a message while the
 * dialog stays open, whereas success, or a snapshot that could not be stored, closes it.
 */
#include "history/DlgSnapshot.h"

#include "framework/PromptService.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/ProjectSnapshots.h"
#include "project/StoredHistory.h"
#include "resource.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
constexpr int kNoteLines = 4;

// The drive of the item, itself or above it; null for the project.
const IItem *driveOf(const IItem *item)
{
    for (; item; item = item->GetParent()) {
        if (item->GetDriveData())
            return item;
    }
    return nullptr;
}
} // namespace

CDlgSnapshot::CDlgSnapshot(unsigned templateId, CINV_Project &project, QWidget *parent)
    : CDialogBase(templateId, parent),
      m_project(project),
      m_pScope(new QComboBox(this)),
      m_pName(new QLineEdit(this)),
      m_pNote(new QPlainTextEdit(this))
{
    m_pScope->setObjectName(QStringLiteral("scope"));
    m_pName->setObjectName(QStringLiteral("name"));
    m_pNote->setObjectName(QStringLiteral("note"));
    // Without this, Tab would type a tab into the note instead of moving on to the buttons.
    m_pNote->setTabChangesFocus(true);
    // With a line spacing of 16, the note is 16 * 4 + 12 = 76 pixels high.
    m_pNote->setFixedHeight(m_pNote->fontMetrics().lineSpacing() * kNoteLines + 12);
    auto *form = new QFormLayout(this);
    form->addRow(Utils::LoadStringW(IDS_HISTORY_SCOPE_OF), m_pScope);
    form->addRow(Utils::LoadStringW(IDS_HISTORY_NAME_LABEL), m_pName);
    form->addRow(Utils::LoadStringW(IDS_HISTORY_NOTE_LABEL), m_pNote);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_pName->setFocus();
}

CDlgSnapshot::CDlgSnapshot(CINV_Project &project, const IItem *proposed, QWidget *parent)
    : CDlgSnapshot(IDD_TAKE_SNAPSHOT, project, parent)
{
    setWindowTitle(Utils::LoadStringW(IDS_HISTORY_TAKE_CAPTION));
    m_pScope->addItem(Utils::LoadStringW(IDS_HISTORY_SCOPE_PROJECT));
    const IItem *item = project.GetProjectItem();
    // Each drive carries its name as item data while the project entry above has none, so take()
    // reads an empty string for the whole project. Without a project item the loop runs over an
    // empty list.
    for (const IItem *drive : item ? item->GetChildren() : QList<IItem *>())
        m_pScope->addItem(drive->GetName(), drive->GetName());
    // findData() gives -1 for a drive that is not listed; qMax turns that into 0, the whole
    // project.
    if (const IItem *drive = driveOf(proposed))
        m_pScope->setCurrentIndex(qMax(0, m_pScope->findData(drive->GetName())));
}

CDlgSnapshot::CDlgSnapshot(CINV_Project &project, const Snapshot &renamed, QWidget *parent)
    : CDlgSnapshot(IDD_RENAME_SNAPSHOT, project, parent)
{
    setWindowTitle(Utils::LoadStringW(IDS_HISTORY_RENAME_CAPTION));
    // Name and drive together identify the snapshot for RenameSnapshot(); the old name is kept
    // because the field is about to be edited.
    m_strOldName = renamed.name;
    m_strDrive = renamed.drive;
    m_pScope->addItem(renamed.drive.isEmpty() ? Utils::LoadStringW(IDS_HISTORY_SCOPE_PROJECT) : renamed.drive);
    m_pScope->setEnabled(false);
    m_pName->setText(renamed.name);
    m_pName->selectAll();
    m_pNote->setPlainText(renamed.note);
    m_pNote->setReadOnly(true);
}

void CDlgSnapshot::OnOK()
{
    if (GetTemplateId() == IDD_RENAME_SNAPSHOT)
        rename();
    else
        take();
}

void CDlgSnapshot::take()
{
    const QString driveName = m_pScope->currentData().toString();
    const IItem *project = m_project.GetProjectItem();
    const IItem *drive = nullptr;
    for (const IItem *child : project ? project->GetChildren() : QList<IItem *>()) {
        // The test for an empty name keeps the whole project entry from matching a nameless drive.
        if (!driveName.isEmpty() && child->GetName() == driveName)
            drive = child;
    }
    using ProjectSnapshots::TakeResult;
    switch (ProjectSnapshots::Take(m_project, m_pName->text(), m_pNote->toPlainText(), drive)) {
    case TakeResult::taken:
        CDialogBase::OnOK();
        return;
    case TakeResult::noName:
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_NAME_EMPTY), IPromptService::Ok, IPromptService::Warning);
        break;
    case TakeResult::nameTaken:
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_NAME_TAKEN).arg(m_pName->text().trimmed()),
                           IPromptService::Ok, IPromptService::Warning);
        break;
    // Unlike the two name errors, this closes the dialog, and as cancelled, so the caller does not
    // take it for success.
    case TakeResult::notStored:
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_NOT_STORED), IPromptService::Ok, IPromptService::Warning);
        CDialogBase::OnCancel();
        return;
    }
    m_pName->setFocus();
}

void CDlgSnapshot::rename()
{
    const QString name = m_pName->text().trimmed();
    // Compared after trimming and before the other checks: "Base " for a snapshot named "Base"
    // closes with OK, and neither RenameSnapshot() nor the change mark is reached.
    if (name == m_strOldName) {
        CDialogBase::OnOK();
        return;
    }
    if (name.isEmpty()) {
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_NAME_EMPTY), IPromptService::Ok, IPromptService::Warning);
        return;
    }
    if (!m_project.storedHistory().history().RenameSnapshot(m_strOldName, m_strDrive, name)) {
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_NAME_TAKEN).arg(name), IPromptService::Ok,
                           IPromptService::Warning);
        return;
    }
    ProjectSnapshots::MarkHistoryChanged(m_project);
    CDialogBase::OnOK();
}
