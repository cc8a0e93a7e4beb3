#include "link/DriveTransfer.h"

#include "model/DriveModel.h"
#include "model/RegisterMap.h"

CDriveTransfer::CDriveTransfer(CDriveLink &link, const CDriveModel &model) : m_link(link), m_model(model) {}

std::optional<DriveIdentity> CDriveTransfer::ReadIdentity(CDriveLink &link)
{
    const auto words = link.ReadHolding(DriveRegisters::kModelFirst, DriveRegisters::kIdentityCount);
    if (!words)
        return std::nullopt;
    DriveIdentity identity;
    DriveRegisters::DecodeIdentity(*words, identity.model, identity.version);
    return identity;
}

int CDriveTransfer::ReadSteps() const
{
    return int(CRegisterMap(m_model).GetBlocks().size());
}

std::optional<std::vector<LinkValue>> CDriveTransfer::ReadAll(const Progress &progress) const
{
    const CRegisterMap map(m_model);
    std::vector<LinkValue> values;
    int done = 0;
    for (const RegisterBlock &block : map.GetBlocks()) {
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

bool CDriveTransfer::write(const LinkValue &value) const
{
    const ParameterInfo &parameter = *value.parameter;
    if (!m_link.WriteHolding(parameter.registerAddress, DriveRegisters::EncodeValue(parameter, value.value)))
        return false;
    const auto words = m_link.ReadHolding(parameter.registerAddress, parameter.RegisterCount());
    return words && DriveRegisters::DecodeValue(parameter, words->constData()) == value.value;
}

LinkWriteResult CDriveTransfer::Write(const std::vector<LinkValue> &values, const Progress &progress) const
{
    LinkWriteResult result;
    for (const LinkValue &value : values) {
        if (write(value))
            ++result.written;
        else
            result.refused.push_back({value, m_link.GetFault(), m_link.GetError()});
        progress(result.written + int(result.refused.size()));
        if (m_link.GetFault() == CDriveLink::Fault::Cancelled)
            break;
    }
    return result;
}
