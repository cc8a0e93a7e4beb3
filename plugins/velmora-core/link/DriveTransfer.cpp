/*
 * Identifies a drive and moves its parameter values over an open link. Identification picks one of
 * several ways by the model's ModelIdentity, or, when the model is unknown, tries the catalogue's
 * ways in turn. Reading goes block by block through the register map, while writing checks the
 * whole list first and then sends value by value, reading each one back. The functions share the
 * link's last fault, so it must be looked at, or copied, before another request is made.
 */
#include "link/DriveTransfer.h"

#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/RegisterMap.h"

#include <algorithm>

CDriveTransfer::CDriveTransfer(CDriveLink &link, const CDriveModel &model) : m_link(link), m_map(model)
{
    link.SetModelPause(model.GetLinkLimits().pauseMs);
}

std::optional<DriveIdentity> CDriveTransfer::ReadIdentity(CDriveLink &link, const CDriveModel &model,
                                                          const CModelCatalog *catalog)
{
    link.SetModelPause(model.GetLinkLimits().pauseMs);
    // Without a catalogue the model is the table's only row, so any other drive's code comes back
    // as a bare number.
    return readBy(link, model.GetIdentity(), catalog ? catalog->Models() : std::vector<const CDriveModel *>{&model});
}

std::optional<DriveIdentity> CDriveTransfer::readBy(CDriveLink &link, const ModelIdentity &way,
                                                    const std::vector<const CDriveModel *> &table)
{
    switch (way.kind) {
    case ModelIdentity::Kind::registers:
        break;
    case ModelIdentity::Kind::deviceId:
        return readDeviceId(link, way);
    case ModelIdentity::Kind::modelCode:
        return readModelCode(link, way.codeRegister, table);
    case ModelIdentity::Kind::none:
        // An empty identity rather than nothing: the drive was not asked, so this is no failure of
        // the link.
        return DriveIdentity{};
    }
    return readRegisters(link);
}

std::optional<DriveIdentity> CDriveTransfer::Detect(CDriveLink &link, const CModelCatalog &catalog)
{
    const std::vector<const CDriveModel *> models = catalog.Models();
    std::vector<ModelIdentity> ways{ModelIdentity{}};
    for (const auto kind : {ModelIdentity::Kind::modelCode, ModelIdentity::Kind::deviceId}) {
        for (const CDriveModel *model : models) {
            const ModelIdentity &way = model->GetIdentity();
            // The code itself is left out of the comparison, because one read of a register serves
            // every model that keeps its code there.
            const bool asked = std::any_of(ways.begin(), ways.end(), [&way](const ModelIdentity &other) {
                return other.kind == way.kind && other.codeRegister == way.codeRegister
                       && other.modelObject == way.modelObject && other.versionObject == way.versionObject;
            });
            if (way.kind == kind && !asked)
                ways.push_back(way);
        }
    }
    std::optional<DriveIdentity> first;
    for (const ModelIdentity &way : ways) {
        // The link's fault, tested next, is that of the last request made for this way. Anything
        // but an exception, such as a time-out, ends the search with what was found so far.
        const std::optional<DriveIdentity> identity = readBy(link, way, models);
        // An exception is an answer too: the drive does not know this way.
        if (!identity && link.GetFault() != CDriveLink::Fault::Exception)
            return first;
        const CDriveModel *known = identity ? catalog.Find(identity->model, identity->version) : nullptr;
        // A match counts only if the model found is identified this way in the catalogue;
        // otherwise the text may fit by chance, and the remaining ways are asked as well.
        if (known && known->GetIdentity().kind == way.kind)
            return identity;
        // The earliest answer is kept as a fallback, so a drive the catalogue does not know is
        // still reported.
        if (!first)
            first = identity;
    }
    return first;
}

std::optional<DriveIdentity> CDriveTransfer::readModelCode(CDriveLink &link, int address,
                                                           const std::vector<const CDriveModel *> &table)
{
    const auto words = link.ReadHolding(address, 1);
    if (!words || words->isEmpty())
        return std::nullopt;
    const int code = words->front();
    for (const CDriveModel *model : table) {
        const ModelIdentity &way = model->GetIdentity();
        if (way.kind == ModelIdentity::Kind::modelCode && way.codeRegister == address && way.code == code)
            return DriveIdentity{model->GetModel(), model->GetVersion()};
    }
    // An unknown code is passed on as text, 1234 as "1234" with no version. CDriveScan drops an
    // identity with an empty model, so this one still counts as a drive found.
    return DriveIdentity{QString::number(code), {}};
}

std::optional<DriveIdentity> CDriveTransfer::readDeviceId(CDriveLink &link, const ModelIdentity &way)
{
    const std::optional<QByteArray> model = link.ReadIdentificationObject(way.modelObject);
    // The version is asked for only once the model has been answered, and both are needed for an
    // identity.
    const std::optional<QByteArray> version = model ? link.ReadIdentificationObject(way.versionObject) : std::nullopt;
    if (!version)
        return std::nullopt;
    return DriveIdentity{QString::fromLatin1(*model), QString::fromLatin1(*version)};
}

std::optional<DriveIdentity> CDriveTransfer::readRegisters(CDriveLink &link)
{
    const auto words = link.ReadHolding(DriveRegisters::kModelFirst, DriveRegisters::kIdentityCount);
    if (!words)
        return std::nullopt;
    DriveIdentity identity;
    DriveRegisters::DecodeIdentity(*words, identity.model, identity.version);
    // A register holds two characters, so a text of exactly twice the register count may have been
    // cut off; were there 8 registers, that would be 16 characters.
    const bool cut = identity.model.size() == 2 * DriveRegisters::kModelCount
                     || identity.version.size() == 2 * DriveRegisters::kVersionCount;
    return cut ? fullIdentity(link, identity) : identity;
}

// Texts that fill their registers may go on: the identification objects
// (FC43/14) hold them in full. A drive without them keeps what the registers say.
DriveIdentity CDriveTransfer::fullIdentity(CDriveLink &link, const DriveIdentity &registers)
{
    constexpr int kProductCode = 1;
    constexpr int kRevision = 2;
    const auto objects = link.ReadIdentification();
    if (!objects)
        return registers;
    DriveIdentity identity = registers;
    // An object replaces a text only if it begins with what the registers say. An object that
    // contradicts them is ignored, and either text can be extended without the other.
    for (const auto &[id, text] : *objects) {
        if (id == kProductCode && text.startsWith(registers.model.toLatin1()))
            identity.model = QString::fromLatin1(text);
        else if (id == kRevision && text.startsWith(registers.version.toLatin1()))
            identity.version = QString::fromLatin1(text);
    }
    return identity;
}

int CDriveTransfer::ReadSteps() const
{
    // One step for each block, matching the calls ReadAll makes to progress when it succeeds.
    return int(m_map.GetBlocks().size());
}

std::optional<std::vector<LinkValue>> CDriveTransfer::ReadAll(const Progress &progress) const
{
    std::vector<LinkValue> values;
    int done = 0;
    for (const RegisterBlock &block : m_map.GetBlocks()) {
        const auto words = block.input ? m_link.ReadInput(block.first, block.count)
                                       : m_link.ReadHolding(block.first, block.count);
        // One failed block discards the values already read, so a caller gets the full set or
        // nothing; the reason is in the link's fault.
        if (!words)
            return std::nullopt;
        for (const MappedValue &mapped : block.values) {
            // The address is turned into an offset within the block: register 104 in a block that
            // starts at 100 is word 4. A value of several registers is decoded from there on.
            const quint16 *at = words->constData() + (mapped.parameter->registerAddress - block.first);
            values.push_back({mapped.group, mapped.parameter, int(DriveRegisters::DecodeValue(*mapped.parameter, at))});
        }
        progress(++done);
    }
    return values;
}

bool IsOutOfRange(const LinkValue &value)
{
    return !value.parameter->InRange(value.value);
}

std::vector<LinkValue> CDriveTransfer::Unfit(const std::vector<LinkValue> &values)
{
    std::vector<LinkValue> unfit;
    for (const LinkValue &value : values) {
        // A read-only value is never sent; the drive's items leave them out of a write.
        if (IsOutOfRange(value) || !value.parameter->FitsRegisters(value.value) || value.parameter->readOnly)
            unfit.push_back(value);
    }
    return unfit;
}

bool CDriveTransfer::readsBack(const LinkValue &value) const
{
    const ParameterInfo &parameter = *value.parameter;
    const auto words = m_link.ReadHolding(parameter.registerAddress, parameter.RegisterCount());
    // Compared after decoding, as the value and not as raw words; a failed read counts as not
    // confirmed.
    return words && DriveRegisters::DecodeValue(parameter, words->constData()) == value.value;
}

// Nothing when the drive took the value; a value that reads back otherwise
// is refused with no fault of the link.
std::optional<LinkRefusal> CDriveTransfer::write(const LinkValue &value) const
{
    const ParameterInfo &parameter = *value.parameter;
    const auto refusal = [&value](const CDriveLink &link) {
        return LinkRefusal{value, link.GetFault(), link.GetException(), link.GetError()};
    };
    // refusal runs after readsBack and so reports the fault of that read: none if the drive holds
    // another value, or the read's own fault if it failed.
    if (m_link.WriteHolding(parameter.registerAddress, DriveRegisters::EncodeValue(parameter, value.value)))
        return readsBack(value) ? std::nullopt : std::optional<LinkRefusal>(refusal(m_link));
    // Copied before readsBack, whose request resets the link's fault and would lose the reason for
    // the failed write.
    const LinkRefusal failed = refusal(m_link);
    // After an exception, a lost connection or a cancel there is no doubt to settle by reading.
    if (failed.fault != CDriveLink::Fault::TimeOut && failed.fault != CDriveLink::Fault::Garbled)
        return failed;
    // The reply was lost or broken, not necessarily the write: the drive tells.
    return readsBack(value) ? std::nullopt : std::optional<LinkRefusal>(failed);
}

LinkWriteResult CDriveTransfer::Write(const std::vector<LinkValue> &values, const Progress &progress) const
{
    LinkWriteResult result;
    // Checked before anything is sent: one unfit value stops the whole write, so the drive is not
    // left with half of a list that could not be completed.
    result.unfit = Unfit(values);
    if (!result.unfit.empty())
        return result;
    for (const LinkValue &value : values) {
        if (std::optional<LinkRefusal> refusal = write(value))
            result.refused.push_back(*std::move(refusal));
        else
            ++result.written;
        // Refused values count as progress too.
        progress(result.written + int(result.refused.size()));
        // Other faults let the loop go on to the next value. After a cancel at the third of five
        // values, with two written, the third is in refused and the last two are in neither count.
        if (m_link.GetFault() == CDriveLink::Fault::Cancelled)
            break;
    }
    return result;
}
