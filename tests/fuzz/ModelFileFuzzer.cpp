// Reads arbitrary bytes as a drive model file. A model that is read keeps
// every rule of the format; a reader used again gives the same answer.
#include "model/DriveModel.h"
#include "model/ModelFileReader.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
bool keepsRules(const ParameterInfo &parameter)
{
    // A parameter without choices passes the choice check, since all_of is true for an empty list.
    // With choices, each value must lie in the same range as the default. An input register is
    // accepted only on a parameter that is read-only.
    return !parameter.code.isEmpty() && !parameter.name.en.trimmed().isEmpty() && parameter.decimals >= 0
           && parameter.decimals <= CModelFileReader::kMaxDecimals && parameter.minimum <= parameter.maximum
           && parameter.InRange(parameter.defaultValue)
           && std::all_of(parameter.choices.begin(), parameter.choices.end(),
                          [&parameter](const ParameterChoice &choice) { return parameter.InRange(choice.value); })
           && (!parameter.inputRegister || parameter.readOnly);
}

bool keepsRules(const CDriveModel &model)
{
    if (model.GetModel().isEmpty() || model.GetVersion().isEmpty() || model.GetGroups().isEmpty())
        return false;
    // A group without parameters is refused, so a model that passes has at least one group and at
    // least one parameter in each.
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        if (group.name.en.trimmed().isEmpty() || group.parameters.isEmpty())
            return false;
        for (const ParameterInfo &parameter : group.parameters) {
            if (!keepsRules(parameter))
                return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Parse(bytes);
    // Traps when a model comes with an error text, and also when there is neither: exactly one of
    // the two must be there.
    if ((model != nullptr) == !reader.GetError().isEmpty())
        __builtin_trap();
    if (model && !keepsRules(*model))
        __builtin_trap();
    // A fault inside the text has a place in it.
    if (!model && reader.GetPosition().line < 1)
        __builtin_trap();
    const std::unique_ptr<CDriveModel> again = reader.Parse(bytes);
    // Only success and the presence of an error are compared with the first run, not the content
    // of the two models.
    if ((again != nullptr) != (model != nullptr) || reader.GetError().isEmpty() == !model)
        __builtin_trap();
    return 0;
}
