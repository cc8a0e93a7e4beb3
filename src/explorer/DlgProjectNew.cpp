#include "explorer/DlgProjectNew.h"

#include "framework/AppOptionKeys.h"
#include "framework/FieldLabel.h"
#include "framework/PromptService.h"
#include "host/IModelCatalog.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "project/INV_ProjectUtil.h"
#include "project/ProjectFolder.h"
#include "resource.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {
const QString kInitialProjectName = QStringLiteral("NewProject");
const QString kInitialDriveName = QStringLiteral("NewDrive");
const QString kNoVersion = QStringLiteral("--");
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

QString controlName(int id)
{
    // Widgets are named by the decimal text of their control ID, which lets the constructor find
    // the browse button without a member for it.
    return QString::number(id);
}

QLineEdit *makeEdit(int id, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(controlName(id));
    return edit;
}

QComboBox *makeCombo(int id, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(controlName(id));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// Both separators end a folder on Windows; only the slash elsewhere.
bool endsWithSeparator(const QString &path)
{
    return QDir::fromNativeSeparators(path).endsWith(u'/');
}

// The first entry that begins with the text, letter case aside.
bool selectPrefix(QComboBox *combo, const QString &text)
{
    // The first hit in list order wins, even over a later exact one: "V1" selects "V10" if that
    // stands before "V1". An empty text selects the first entry.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void selectLast(QComboBox *combo)
{
    // An empty list gives index -1, which means no selection.
    combo->setCurrentIndex(combo->count() - 1);
}
} // namespace

CDlgProjectNew::CDlgProjectNew(QWidget *parent)
    : CDialogBase(IDD_PROJECT_NEW, parent),
      m_comboModel(makeCombo(IDC_PROJECT_NEW_MODEL, this)),
      m_comboVersion(makeCombo(IDC_PROJECT_NEW_VERSION, this)),
      m_strProjectName(kInitialProjectName),
      m_strDriveName(kInitialDriveName),
      m_pProjectName(makeEdit(IDC_PROJECT_NEW_NAME, this)),
      m_pDriveName(makeEdit(IDC_PROJECT_NEW_DRIVE_NAME, this)),
      m_pDirectory(makeEdit(IDC_PROJECT_NEW_DIRECTORY, this))
{
    const CAppOptions &options = CAppOptions::GetInstance();
    m_strDirectory = ProjectFolder::resolve(options.Get(Opt::kDirectory));
    m_strModel = options.Get(Opt::kModel);
    m_strVersion = options.Get(Opt::kVersion);

    setWindowTitle(Utils::LoadStringW(IDS_PROJECT_NEW_CAPTION));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeFields());
    layout->addWidget(makeButtons());
    // The dialog keeps to its size hint, so it follows the lists when their contents make them
    // wider.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The fields in the order they are shown, the buttons after them.
    QWidget *browse = findChild<QWidget *>(controlName(IDC_PROJECT_NEW_BROWSE));
    QWidget *order[] = {m_pProjectName, m_pDriveName, m_pDirectory, browse, m_comboModel, m_comboVersion};
    // Each step links one neighbouring pair, so the array's order is the tab order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Only the user's choice refills the versions, as the list's own
    // selection changes while the dialog sets it up.
    connect(m_comboModel, &QComboBox::activated, this, &CDlgProjectNew::OnModelChanged);
}

QWidget *CDlgProjectNew::makeFields()
{
    auto *fields = new QWidget(this);
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Utils::LoadStringW(IDS_PROJECT_NEW_NAME), m_pProjectName);
    form->addRow(Utils::LoadStringW(IDS_PROJECT_NEW_DRIVE_NAME), m_pDriveName);
    form->addRow(Utils::LoadStringW(IDS_PROJECT_NEW_DIRECTORY), makeFolderRow());
    form->addRow(Utils::LoadStringW(IDS_PROJECT_NEW_MODEL), m_comboModel);
    form->addRow(Utils::LoadStringW(IDS_PROJECT_NEW_VERSION), m_comboVersion);
    // The folder label names the field, not the row that holds the button.
    FieldLabel::Attach(qobject_cast<QLabel *>(form->labelForField(m_pDirectory->parentWidget())), m_pDirectory);
    m_pDirectory->setMinimumWidth(m_pDirectory->fontMetrics().averageCharWidth() * 40);
    return fields;
}

QWidget *CDlgProjectNew::makeFolderRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *browse = new QPushButton(Utils::LoadStringW(IDS_PROJECT_NEW_BROWSE), row);
    browse->setObjectName(controlName(IDC_PROJECT_NEW_BROWSE));
    // An auto-default button would take over the Enter key while it has the focus; this leaves
    // Enter to OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CDlgProjectNew::OnBrowse);
    m_pDirectory->setParent(row);
    layout->addWidget(m_pDirectory, 1);
    layout->addWidget(browse);
    return row;
}

QWidget *CDlgProjectNew::makeButtons()
{
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Utils::LoadStringW(IDS_PROJECT_NEW_OK), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(Utils::LoadStringW(IDS_PROJECT_NEW_CANCEL), QDialogButtonBox::RejectRole);
    ok->setObjectName(controlName(kIdOk));
    cancel->setObjectName(controlName(kIdCancel));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgProjectNew::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgProjectNew::reject);
    return buttons;
}

QString CDlgProjectNew::GetProjectFilePath() const
{
    QString path = m_strDirectory;
    // The folder "C:\Work" gets a separator before the project name, "C:\Work\" does not get a
    // second one. An empty folder gets none, as the path would otherwise point to the root.
    if (!path.isEmpty() && !endsWithSeparator(path))
        path += QDir::separator();
    return path + m_strProjectName + ProjectFile::Extension;
}

void CDlgProjectNew::UpdateData(bool saveAndValidate)
{
    // True copies the fields into the members, false the members into the fields. Nothing is
    // validated here; OnOK does that with its own checks.
    if (saveAndValidate) {
        m_strProjectName = m_pProjectName->text();
        m_strDriveName = m_pDriveName->text();
        m_strDirectory = m_pDirectory->text();
        return;
    }
    m_pProjectName->setText(m_strProjectName);
    m_pDriveName->setText(m_strDriveName);
    m_pDirectory->setText(m_strDirectory);
}

void CDlgProjectNew::OnInitDialog()
{
    UpdateData(false);
    // What the user types first replaces the proposed name.
    focusField(m_pProjectName);
    FillModelList();
    FillVersionList(m_strModel);
    if (!selectPrefix(m_comboModel, m_strModel))
        return;
    FillVersionList(m_strModel);
    if (!selectPrefix(m_comboVersion, m_strVersion))
        selectLast(m_comboVersion);
}

void CDlgProjectNew::FillModelList()
{
    m_comboModel->clear();
    // Without a catalogue the count is 0, so the list is simply left empty.
    const int count = m_pModelCatalog ? m_pModelCatalog->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const IModelDescription *entry = m_pModelCatalog->GetAt(i);
        // The catalogue has an entry per model and version, so a model can come up repeatedly. The
        // entries A 1.0, A 1.1 and B 1.0 give the list A, B; names that differ only in letter case
        // stay apart.
        if (entry && m_comboModel->findText(entry->GetModel(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            m_comboModel->addItem(entry->GetModel());
    }
    // Selecting from code does not emit the activated signal, so this does not refill the
    // versions.
    m_comboModel->setCurrentIndex(m_comboModel->count() > 0 ? 0 : -1);
}

void CDlgProjectNew::FillVersionList(const QString &model)
{
    // An earlier fill may have disabled the list for a model without versions.
    m_comboVersion->setEnabled(true);
    m_comboVersion->clear();
    const int count = m_pModelCatalog ? m_pModelCatalog->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        const IModelDescription *entry = m_pModelCatalog->GetAt(i);
        // The model has to match exactly, unlike the prefix search that selects it. For A 1.0, A
        // 1.1 and B 1.0, model A lists 1.0 and 1.1, with 1.1 selected at the end.
        if (entry && entry->GetModel() == model)
            m_comboVersion->addItem(entry->GetVersion());
    }
    // The placeholder keeps the disabled list from looking empty. It is also the list's current
    // text, so OnOK takes "--" as the version.
    if (m_comboVersion->count() == 0) {
        m_comboVersion->setEnabled(false);
        m_comboVersion->addItem(kNoVersion);
    }
    selectLast(m_comboVersion);
}

void CDlgProjectNew::OnModelChanged()
{
    FillVersionList(m_comboModel->currentText());
}

void CDlgProjectNew::OnBrowse()
{
    // Reads what the user has typed so far; otherwise the write-back at the end would replace the
    // names with their older values.
    UpdateData(true);
    const QString chosen = Prompt::service().folderName(Utils::LoadStringW(IDS_PROJECT_NEW_PICK_FOLDER),
                                                        ProjectFolder::resolve(m_strDirectory));
    if (!chosen.isEmpty()) {
        QString folder = QDir::toNativeSeparators(chosen);
        // All trailing separators go before exactly one is added, so the result is the same with
        // or without them. The root "C:\" becomes "C:" and then "C:\" again.
        while (endsWithSeparator(folder))
            folder.chop(1);
        m_strDirectory = folder + QDir::separator();
    }
    UpdateData(false);
}

void CDlgProjectNew::OnOK()
{
    UpdateData(true);
    // The cleaned values are written back before the checks, so the user sees the text that is
    // judged: " Demo " turns into "Demo" in the field.
    m_strProjectName = m_strProjectName.trimmed();
    m_strDriveName = m_strDriveName.trimmed();
    m_strDirectory = ProjectFolder::resolve(m_strDirectory);
    UpdateData(false);
    // The names come first because the path is built from the project name. The first failure ends
    // the attempt and leaves the dialog open.
    if (!checkNames() || !checkPath())
        return;
    // Reached only after every check, so a refused attempt changes neither the remembered model
    // and version nor the options.
    m_strModel = m_comboModel->currentText();
    m_strVersion = m_comboVersion->currentText();
    CAppOptions &options = CAppOptions::GetInstance();
    options.Set(Opt::kModel, m_strModel);
    options.Set(Opt::kVersion, m_strVersion);
    CDialogBase::OnOK();
}

bool CDlgProjectNew::checkNames()
{
    // The second name is not checked when the first is refused, so only one message appears and
    // the focus goes to the field it is about.
    return checkName(IDS_LABEL_PROJECT_NAME, m_strProjectName, m_pProjectName)
           && checkName(IDS_LABEL_DRIVE_NAME, m_strDriveName, m_pDriveName);
}

bool CDlgProjectNew::checkName(unsigned label, const QString &name, QLineEdit *field)
{
    CINV_ProjectUtil check;
    // A result of 0 means the name is accepted; otherwise the checker object holds the message to
    // show.
    if (check.CheckName(Utils::LoadStringW(label), name, 0, ProjectFile::InvalidNameChars) == 0)
        return true;
    return refuse(check.GetMessage(), field);
}

bool CDlgProjectNew::checkPath()
{
    CINV_ProjectUtil check;
    // Measured without the separator that the file path puts in between.
    const QString joined = m_strDirectory + m_strProjectName + ProjectFile::Extension;
    if (check.CheckPathLength(Utils::LoadStringW(IDS_LABEL_PROJECT_PATH), joined, 0) != 0)
        return refuse(check.GetMessage(), m_pProjectName);
    // This takes the real file path, separator included, unlike the text measured above.
    if (!CINV_ProjectUtil::PrepareFile(GetProjectFilePath())) {
        // PrepareFile has said why.
        focusField(m_pProjectName);
        return false;
    }
    return true;
}

bool CDlgProjectNew::refuse(const QString &message, QLineEdit *field)
{
    // The focus moves only after the message box has closed. The false result lets a check return
    // this call directly.
    Prompt::messageBox(message, IPromptService::Ok, IPromptService::Warning);
    focusField(field);
    return false;
}

void CDlgProjectNew::focusField(QLineEdit *field)
{
    field->setFocus(Qt::OtherFocusReason);
    // With everything selected, the next key typed replaces the refused text.
    field->selectAll();
}
