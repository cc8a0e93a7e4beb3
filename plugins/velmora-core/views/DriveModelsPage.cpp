/*
 * Lists the models of the catalogue and changes the files in the user's folder behind it. import()
 * converts a chosen file and writes the result to that folder, and remove() deletes a file from
 * it; both then have the catalogue load its folders again and call fill(), so the list follows the
 * files on disk. Rows carry a catalogue index, through which the button state and remove() find
 * the model's source. These actions take effect at once, not when the options are applied.
 */
#include "views/DriveModelsPage.h"

#include "items/DriveContext.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/ModelFileReader.h"
#include "model/ModelImport.h"
#include "model/ParameterList.h"
#include "views/EdsImportDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The order must match the header labels in the constructor and the texts that fill() gives each
// row.
enum ListColumn { modelColumn, versionColumn, folderColumn, fileColumn };
// The ways a drive identifies, as the page offers them and their texts.
const QString kDeviceId = QStringLiteral("device-id");
const QString kModelCode = QStringLiteral("model-code");
// The first member becomes the combo box entry's data and the text that identity() builds on; the
// second is the string id of its label. The array copies kDeviceId and kModelCode while it is
// built, so both have to be defined above it.
const std::pair<QString, PluginStringId> kIdentityKinds[] = {{QStringLiteral("registers"),
                                                              IDS_VELMORA_MODELS_IDENTITY_REGISTERS},
                                                             {kDeviceId, IDS_VELMORA_MODELS_IDENTITY_DEVICE_ID},
                                                             {kModelCode, IDS_VELMORA_MODELS_IDENTITY_MODEL_CODE},
                                                             {QStringLiteral("none"),
                                                              IDS_VELMORA_MODELS_IDENTITY_NONE}};

// Accepts 0 to 65535, the span of an unsigned 16-bit number, for either kind of identity.
QSpinBox *numberBox(const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 0xFFFF);
    return box;
}
} // namespace

CDriveModelsPage::CDriveModelsPage(const DriveContext &context, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_pList(new QTreeWidget(this)),
      m_pModel(new QLineEdit(this)),
      m_pVersion(new QLineEdit(this)),
      m_pIdentity(new QComboBox(this)),
      m_pFirstNumber(numberBox(QStringLiteral("identityFirst"), this)),
      m_pSecondNumber(numberBox(QStringLiteral("identitySecond"), this)),
      m_pFirstLabel(new QLabel(this)),
      m_pSecondLabel(new QLabel(this)),
      m_pForm(new QFormLayout),
      m_pRemove(new QPushButton(context.Text(IDS_VELMORA_MODELS_REMOVE), this))
{
    setObjectName(QStringLiteral("VelmoraDriveModels"));
    setWindowTitle(m_context.Text(IDS_VELMORA_MODELS_TITLE));
    m_pList->setObjectName(QStringLiteral("models"));
    m_pList->setAccessibleName(m_context.Text(IDS_VELMORA_MODELS_LIST));
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels(
        {m_context.Text(IDS_VELMORA_MODELS_COLUMN_MODEL), m_context.Text(IDS_VELMORA_MODELS_COLUMN_VERSION),
         m_context.Text(IDS_VELMORA_MODELS_COLUMN_FOLDER), m_context.Text(IDS_VELMORA_MODELS_COLUMN_FILE)});
    m_pModel->setObjectName(QStringLiteral("newModel"));
    m_pVersion->setObjectName(QStringLiteral("newVersion"));
    m_pRemove->setObjectName(QStringLiteral("remove"));
    m_pIdentity->setObjectName(QStringLiteral("identity"));
    for (const auto &[kind, text] : kIdentityKinds)
        m_pIdentity->addItem(m_context.Text(text), kind);
    auto *importButton = new QPushButton(m_context.Text(IDS_VELMORA_MODELS_IMPORT), this);
    importButton->setObjectName(QStringLiteral("import"));
    auto *checkButton = new QPushButton(m_context.Text(IDS_VELMORA_MODELS_CHECK), this);
    checkButton->setObjectName(QStringLiteral("check"));
    auto *folderButton = new QPushButton(m_context.Text(IDS_VELMORA_MODELS_OPEN_FOLDER), this);
    folderButton->setObjectName(QStringLiteral("openFolder"));

    m_pForm->addRow(m_context.Text(IDS_VELMORA_MODELS_NEW_MODEL), m_pModel);
    m_pForm->addRow(m_context.Text(IDS_VELMORA_MODELS_NEW_VERSION), m_pVersion);
    m_pForm->addRow(m_context.Text(IDS_VELMORA_MODELS_IDENTITY), m_pIdentity);
    m_pForm->addRow(m_pFirstLabel, m_pFirstNumber);
    m_pForm->addRow(m_pSecondLabel, m_pSecondNumber);
    auto *hint = new QLabel(m_context.Text(IDS_VELMORA_MODELS_HINT), this);
    hint->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {importButton, checkButton, m_pRemove, folderButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    // m_pForm was created without a parent; adding it here hands it to the page's layout, which
    // then owns it.
    layout->addLayout(m_pForm);
    layout->addWidget(hint);

    connect(importButton, &QPushButton::clicked, this, &CDriveModelsPage::import);
    connect(checkButton, &QPushButton::clicked, this, &CDriveModelsPage::check);
    connect(m_pRemove, &QPushButton::clicked, this, &CDriveModelsPage::remove);
    connect(folderButton, &QPushButton::clicked, this, &CDriveModelsPage::openFolder);
    connect(m_pList, &QTreeWidget::currentItemChanged, this, &CDriveModelsPage::updateButtons);
    connect(m_pIdentity, &QComboBox::currentIndexChanged, this, &CDriveModelsPage::showIdentityNumbers);
    // Called once by hand, because the combo box took its first entry as current while it was
    // being filled, before the signal was connected.
    showIdentityNumbers();
    fill();
}

// Sets the numbers afresh whenever a kind that uses them is chosen: device-id starts with 1 and 2,
// model-code with 0 and 0. A number typed for one kind is therefore not carried over to the other.
void CDriveModelsPage::showIdentityNumbers()
{
    const QString kind = m_pIdentity->currentData().toString();
    const bool deviceId = kind == kDeviceId;
    const bool shown = deviceId || kind == kModelCode;
    m_pForm->setRowVisible(m_pFirstNumber, shown);
    m_pForm->setRowVisible(m_pSecondNumber, shown);
    // The hidden boxes keep their old numbers, which does no harm as identity() does not read them
    // for these kinds.
    if (!shown)
        return;
    m_pFirstLabel->setText(
        m_context.Text(deviceId ? IDS_VELMORA_MODELS_MODEL_OBJECT : IDS_VELMORA_MODELS_CODE_REGISTER));
    m_pSecondLabel->setText(
        m_context.Text(deviceId ? IDS_VELMORA_MODELS_VERSION_OBJECT : IDS_VELMORA_MODELS_MODEL_CODE));
    // The basic objects of device identification hold the product code and the revision.
    m_pFirstNumber->setValue(deviceId ? 1 : 0);
    m_pSecondNumber->setValue(deviceId ? 2 : 0);
}

// Builds the text that CParameterList::IdentityOf parses: device-id with the numbers 1 and 2 gives
// "device-id:1:2", while the kinds without numbers go in as they are. When the parser returns no
// value, the result is an empty object.
QJsonObject CDriveModelsPage::identity() const
{
    QString text = m_pIdentity->currentData().toString();
    if (text == kDeviceId || text == kModelCode)
        text += QStringLiteral(":%1:%2").arg(m_pFirstNumber->value()).arg(m_pSecondNumber->value());
    return CParameterList::IdentityOf(text).value_or(QJsonObject());
}

// Needs a catalogue and an index that has a source, as neither is tested here; fill() passes only
// indexes below GetCount(). For a user's model that replaced others, the text names just the file
// of the last one, and the row's tooltip has them all.
QString CDriveModelsPage::originText(int index) const
{
    const ModelSource *source = m_context.pCatalog->GetSourceAt(index);
    switch (source->origin) {
    case ModelOrigin::plugin:
        return m_context.Text(IDS_VELMORA_MODELS_PLUGIN);
    case ModelOrigin::system:
        return m_context.Text(IDS_VELMORA_MODELS_SYSTEM);
    case ModelOrigin::user:
        break;
    }
    return source->replaced.isEmpty() ? m_context.Text(IDS_VELMORA_MODELS_USER)
                                      : m_context.Text(IDS_VELMORA_MODELS_USER_REPLACES)
                                            .arg(QFileInfo(source->replaced.constLast()).fileName());
}

void CDriveModelsPage::fill()
{
    m_pList->clear();
    const CModelCatalog *catalog = m_context.pCatalog;
    // Testing the catalogue in the loop condition leaves the list empty when there is none.
    for (int i = 0; catalog && i < catalog->GetCount(); ++i) {
        const ModelSource *source = catalog->GetSourceAt(i);
        auto *row = new QTreeWidgetItem(m_pList, {catalog->GetAt(i)->GetModel(), catalog->GetAt(i)->GetVersion(),
                                                  originText(i), source->path});
        // The model's own path comes first, then the paths it replaced, one to a line.
        row->setToolTip(fileColumn, (QStringList{source->path} + source->replaced).join(u'\n'));
        // The index counts in the catalogue as it stands during this fill, which is why import()
        // and remove() rebuild the rows after LoadFolders().
        row->setData(modelColumn, Qt::UserRole, i);
    }
    m_pList->header()->resizeSections(QHeaderView::ResizeToContents);
    updateButtons();
}

void CDriveModelsPage::updateButtons()
{
    const QTreeWidgetItem *row = m_pList->currentItem();
    const ModelSource *source = row && m_context.pCatalog
                                    ? m_context.pCatalog->GetSourceAt(row->data(modelColumn, Qt::UserRole).toInt())
                                    : nullptr;
    // Only a model from the user's folder can be removed. Without a current row or a catalogue the
    // source is null, and the button is disabled too.
    m_pRemove->setEnabled(source && source->origin == ModelOrigin::user);
}

// Both creates and tests the folder, since mkpath also succeeds when it exists already. A missing
// catalogue gives an empty path and so ends in the same message as a folder that cannot be made;
// callers just stop on an empty result.
QString CDriveModelsPage::userFolder()
{
    const QString folder = m_context.pCatalog ? m_context.pCatalog->FolderOf(ModelOrigin::user) : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_NO_FOLDER).arg(folder), IPromptService::Warning);
        return {};
    }
    return folder;
}

// Only a model in the user's folder blocks the name. One that comes from the plugin or the system
// does not, so the user can import a model under the same name and version. The catalogue must
// exist, which import() tests first.
bool CDriveModelsPage::isTaken(const QString &model, const QString &version) const
{
    const ModelSource *known = m_context.pCatalog->GetSourceAt(m_context.pCatalog->IndexOf(model, version));
    if (!known || known->origin != ModelOrigin::user)
        return false;
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_EXISTS).arg(model, version, known->path),
                          IPromptService::Warning);
    return true;
}

void CDriveModelsPage::import()
{
    if (!m_context.pAppImpl || !m_context.pCatalog)
        return;
    QString model = m_pModel->text().trimmed();
    QString version = m_pVersion->text().trimmed();
    // Before a file is chosen, when the name is known already.
    if (!model.isEmpty() && !version.isEmpty() && isTaken(model, version))
        return;
    IPromptService &prompt = m_context.pAppImpl->GetPromptService();
    // The button's text serves as the dialog's title, without the ampersand that marks its
    // shortcut key.
    const QString path = prompt.openFileName(m_context.Text(IDS_VELMORA_MODELS_IMPORT).remove(u'&'), QString(),
                                             m_context.Text(IDS_VELMORA_MODELS_LIST_FILTER));
    if (path.isEmpty())
        return;
    QString rule;
    if (ModelImport::IsDeviceDescription(path)) {
        // A model name typed on the page goes into the dialog as it is; only an empty one is
        // replaced by a proposal made from the path. What the dialog returns then counts, not the
        // page's fields.
        CEdsImportDialog dialog(m_context, model.isEmpty() ? ModelImport::ProposedModel(path) : model, version, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        model = dialog.GetModel();
        version = dialog.GetVersion();
        rule = dialog.GetRule();
        // The names may have been changed in the dialog, so the test made before the file was
        // chosen does not cover them.
        if (isTaken(model, version))
            return;
    } else if (model.isEmpty() || version.isEmpty()) {
        // Without the dialog, the two fields are the only source of the names. The focus goes to
        // the model field if that is empty, otherwise to the version.
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_NEED_NAME), IPromptService::Warning);
        (model.isEmpty() ? m_pModel : m_pVersion)->setFocus();
        return;
    }
    // The rule stays empty unless the dialog supplied one, while the identity chosen on the page
    // is passed for both kinds of file. An empty outcome.file means failure, and fault then has
    // the reason.
    const ModelImport::Outcome outcome = ModelImport::Import(path, model, version, rule, identity());
    if (outcome.file.isEmpty()) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_FAULT).arg(outcome.fault), IPromptService::Warning);
        return;
    }
    // Asked for only after the conversion has worked, so that a refused file does not cause the
    // folder to be created.
    const QString folder = userFolder();
    if (folder.isEmpty())
        return;
    const QString out = QDir(folder).filePath(CModelCatalog::UserFileName(model, version));
    QString error;
    if (m_context.pAppImpl->WriteFile(out, outcome.file, error) == IAppImpl::FileWrite::failed) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_FAULT).arg(error), IPromptService::Warning);
        return;
    }
    // The folders are passed as a separate vector, so LoadFolders() does not read from the
    // catalogue's own list while it loads.
    m_context.pCatalog->LoadFolders(std::vector<ModelFolder>(m_context.pCatalog->GetFolders()));
    fill();
    QString report = m_context.Text(IDS_VELMORA_MODELS_IMPORTED).arg(model, version, out);
    // Notes do not stop an import: the model is already stored, and they are added below the
    // success text.
    if (!outcome.notes.isEmpty())
        report += QStringLiteral("\n\n") + m_context.Text(IDS_VELMORA_EDS_LEFT_OUT).arg(outcome.notes.join(u'\n'));
    m_context.ShowMessage(report, IPromptService::Information);
}

// A trial read: the model is dropped when the method returns and the catalogue is not involved, so
// nothing in the list changes.
void CDriveModelsPage::check()
{
    if (!m_context.pAppImpl)
        return;
    const QString path =
        m_context.pAppImpl->GetPromptService().openFileName(m_context.Text(IDS_VELMORA_MODELS_CHECK).remove(u'&'),
                                                            QString(), m_context.Text(IDS_VELMORA_MODELS_FILE_FILTER));
    if (path.isEmpty())
        return;
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Read(path);
    if (!model) {
        // The same reader has to be asked that did the reading, as it describes why its Read()
        // gave no model.
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_CHECK_FAULT).arg(reader.Describe(path)),
                              IPromptService::Warning);
        return;
    }
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_CHECK_GOOD)
                              .arg(path, model->GetModel(), model->GetVersion())
                              .arg(model->GetParameterCount()),
                          IPromptService::Information);
}

void CDriveModelsPage::remove()
{
    const QTreeWidgetItem *row = m_pList->currentItem();
    if (!row || !m_context.pAppImpl)
        return;
    // The origin is tested here again, so the rule that only a user's model is deleted does not
    // rest on the button being disabled.
    const ModelSource *source = m_context.pCatalog->GetSourceAt(row->data(modelColumn, Qt::UserRole).toInt());
    if (!source || source->origin != ModelOrigin::user)
        return;
    const QString path = source->path;
    const QString question =
        m_context.Text(IDS_VELMORA_MODELS_REMOVE_ASK).arg(row->text(modelColumn), row->text(versionColumn), path);
    if (m_context.pAppImpl->GetPromptService().messageBox(question, m_context.Text(IDS_VELMORA_MODELS_TITLE),
                                                          IPromptService::YesNo, IPromptService::Question)
        != IPromptService::IdYes)
        return;
    QFile file(path);
    // On failure the method returns before the reload, and the list goes on showing the model
    // whose file could not be deleted.
    if (!file.remove()) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MODELS_REMOVE_FAILED).arg(path, file.errorString()),
                              IPromptService::Warning);
        return;
    }
    // All folders are loaded again instead of taking out one row, so the catalogue settles anew
    // which models there are and where they come from.
    m_context.pCatalog->LoadFolders(std::vector<ModelFolder>(m_context.pCatalog->GetFolders()));
    fill();
}

void CDriveModelsPage::openFolder()
{
    // userFolder() creates a missing folder, so there is one to open even before the first import.
    const QString folder = userFolder();
    if (!folder.isEmpty() && m_context.pAppImpl)
        m_context.pAppImpl->GetPromptService().openDocument(folder);
}
