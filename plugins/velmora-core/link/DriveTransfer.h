#pragma once

#include "link/DriveLink.h"
#include "model/RegisterMap.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CModelCatalog;
struct ModelIdentity;
struct ParameterInfo;

// One value of a drive as the link carries it.
struct LinkValue
{
    QString group;
    const ParameterInfo *parameter; // not owned: the model's
    int value;
};

// A value read from the drive outside its model's range: kept as the drive
// holds it, and told.
bool IsOutOfRange(const LinkValue &value);

// What the drive says it is. A model code that no model of the catalogue
// holds gives the code's number as model and no version.
struct DriveIdentity
{
    QString model;
    QString version;
};

// A value the drive did not take, with the fault the link met.
struct LinkRefusal
{
    LinkValue value;
    CDriveLink::Fault fault;
    int exception = 0; // with CDriveLink::Fault::Exception
    QString error;
};

// The outcome of writing values: how many the drive took and read back,
// and those it refused; a cancelled write stops at the refused value. When
// any value does not fit the drive nothing is sent and unfit lists them.
struct LinkWriteResult
{
    int written = 0;
    std::vector<LinkRefusal> refused;
    std::vector<LinkValue> unfit;
};

// Reads and writes the values of a drive of one model over an open link,
// block by block through the model's register map. It shows nothing: the
// caller hears values, refusals and the link's fault, and the progress
// through the callback.
class CDriveTransfer
{
public:
    using Progress = std::function<void(int done)>;

    // The link is not owned and outlives the transfer; it keeps the model's
    // pause between requests from now on.
    CDriveTransfer(CDriveLink &link, const CDriveModel &model);

    // What a drive of the model says it is, asked the way the model's file
    // names; the catalogue's models that share a model-code register are its
    // table of codes (without a catalogue only the model's own code is
    // known). Empty for a model whose drives say nothing; none when the drive
    // did not answer, and the link keeps the fault.
    static std::optional<DriveIdentity> ReadIdentity(CDriveLink &link, const CDriveModel &model,
                                                     const CModelCatalog *catalog);
    // Asks an unknown drive every way the catalogue's models identify, the
    // identity registers first, then model codes, then device
    // identification: the first answer that names a model of the catalogue
    // wins, else the first answer. None when no way was answered.
    static std::optional<DriveIdentity> Detect(CDriveLink &link, const CModelCatalog &catalog);
    // The steps of a full read, for a progress bar.
    int ReadSteps() const;
    // Every value of the model, or none unless every block arrived.
    std::optional<std::vector<LinkValue>> ReadAll(const Progress &progress) const;
    // The values outside their model's range or their registers' room (by
    // the value's width and signedness), and the read-only ones.
    static std::vector<LinkValue> Unfit(const std::vector<LinkValue> &values);
    // Writes each value and reads it back; a value that reads back
    // otherwise counts as refused. A write whose reply was lost is taken
    // when the read-back finds the value.
    LinkWriteResult Write(const std::vector<LinkValue> &values, const Progress &progress) const;

private:
    static std::optional<DriveIdentity> readBy(CDriveLink &link, const ModelIdentity &way,
                                               const std::vector<const CDriveModel *> &table);
    static std::optional<DriveIdentity> readRegisters(CDriveLink &link);
    static std::optional<DriveIdentity> readModelCode(CDriveLink &link, int address,
                                                      const std::vector<const CDriveModel *> &table);
    static std::optional<DriveIdentity> readDeviceId(CDriveLink &link, const ModelIdentity &way);
    static DriveIdentity fullIdentity(CDriveLink &link, const DriveIdentity &registers);
    std::optional<LinkRefusal> write(const LinkValue &value) const;
    bool readsBack(const LinkValue &value) const;

    CDriveLink &m_link;
    CRegisterMap m_map; // of the model, made once for every step of a transfer
};
