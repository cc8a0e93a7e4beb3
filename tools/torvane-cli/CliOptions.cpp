/*
 * Turns a flat list of keys and values into strings owned by the caller, pair by pair, and stops
 * at the first pair it refuses.
 */
#include "tools/torvane-cli/CliCommand.h"

#include <QSet>

#include <algorithm>

namespace Cli {

bool readOptions(const QStringList &args, const QList<std::pair<QString, QString *>> &options)
{
    QSet<QString> given;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const auto &entry) { return entry.first == args[i]; });
        // An empty value counts as a missing one. Values of earlier pairs stay stored when a later
        // pair fails.
        if (option == options.end() || i + 1 >= args.size() || args[i + 1].isEmpty())
            return false;
        if (given.contains(args[i])) {
            err() << "torvane-cli: " << args[i] << " is given more than once." << Qt::endl;
            return false;
        }
        given.insert(args[i]);
        *option->second = args[i + 1];
    }
    return true;
}

} // namespace Cli
