// Loads arbitrary bytes as a stored item tree, with the real plug-in's items
// registered. A tree that loads must store, and the stored text must load
// into a tree that stores the same text again.
#include "FuzzEnvironment.h"

#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
std::unique_ptr<IItem> load(const QByteArray &bytes)
{
    IItem *item = nullptr;
    const int loaded = CXMLSerializer::Load(bytes, item);
    if ((loaded != 0) != (item != nullptr))
        __builtin_trap();
    return std::unique_ptr<IItem>(item);
}

QByteArray store(const IItem &item)
{
    QByteArray text;
    if (!CXMLSerializer::Store(text, &item))
        __builtin_trap();
    return text;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEnvironment::startApplication();
    FuzzEnvironment::loadPlugin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::unique_ptr<IItem> tree = load(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!tree)
        return 0;
    const QByteArray stored = store(*tree);
    const std::unique_ptr<IItem> again = load(stored);
    if (!again || store(*again) != stored)
        __builtin_trap();
    return 0;
}
