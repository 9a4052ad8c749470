// Where "COM" + n lives: the table loaded from the settings, else ttyS(n-1).
#include "PortTable.h"

#include <mutex>

namespace {

struct PortTableStore {
    std::mutex mutex;
    std::map<int, std::string> table;
};

PortTableStore& Store()
{
    static PortTableStore store;
    return store;
}

} // namespace

void SetComPortTable(std::map<int, std::string> table)
{
    PortTableStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.table = std::move(table);
}

std::map<int, std::string> ComPortTable()
{
    PortTableStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.table;
}

void MapComPort(int portNumber, std::string path)
{
    PortTableStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.table[portNumber] = std::move(path);
}

std::string ComPortPath(int portNumber)
{
    PortTableStore& store = Store();
    {
        std::lock_guard lock(store.mutex);
        auto it = store.table.find(portNumber);
        if (it != store.table.end())
            return it->second;
    }
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}
