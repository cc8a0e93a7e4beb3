#include "link/DriveTransfer.h"

#include "model/DriveModel.h"
#include "model/RegisterMap.h"

CDriveTransfer::CDriveTransfer(CDriveLink &link, const CDriveModel &model) : m_link(link), m_map(model) {}

std::optional<DriveIdentity> CDriveTransfer::ReadIdentity(CDriveLink &link)
{
    const auto words = link.ReadHolding(DriveRegisters::kModelFirst, DriveRegisters::kIdentityCount);
    if (!words)
        return std::nullopt;
    DriveIdentity identity;
    DriveRegisters::DecodeIdentity(*words, identity.model, identity.version);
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
    return int(m_map.GetBlocks().size());
}

std::optional<std::vector<LinkValue>> CDriveTransfer::ReadAll(const Progress &progress) const
{
    std::vector<LinkValue> values;
    int done = 0;
    for (const RegisterBlock &block : m_map.GetBlocks()) {
        const auto words = m_link.ReadHolding(block.first, block.count);
        if (!words)
            return std::nullopt;
        for (const MappedValue &mapped : block.values) {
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
    if (m_link.WriteHolding(parameter.registerAddress, DriveRegisters::EncodeValue(parameter, value.value)))
        return readsBack(value) ? std::nullopt : std::optional<LinkRefusal>(refusal(m_link));
    const LinkRefusal failed = refusal(m_link);
    if (failed.fault != CDriveLink::Fault::TimeOut && failed.fault != CDriveLink::Fault::Garbled)
        return failed;
    // The reply was lost or broken, not necessarily the write: the drive tells.
    return readsBack(value) ? std::nullopt : std::optional<LinkRefusal>(failed);
}

LinkWriteResult CDriveTransfer::Write(const std::vector<LinkValue> &values, const Progress &progress) const
{
    LinkWriteResult result;
    result.unfit = Unfit(values);
    if (!result.unfit.empty())
        return result;
    for (const LinkValue &value : values) {
        if (std::optional<LinkRefusal> refusal = write(value))
            result.refused.push_back(*std::move(refusal));
        else
            ++result.written;
        progress(result.written + int(result.refused.size()));
        if (m_link.GetFault() == CDriveLink::Fault::Cancelled)
            break;
    }
    return result;
}
