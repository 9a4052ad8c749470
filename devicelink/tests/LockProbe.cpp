// Probes DeviceLock from a thread of its own: the lock is recursive, so
// the calling thread could always take it.
#include "LockProbe.h"

#include "DeviceLock.h"

#include <future>

bool DeviceLockIsFreeForOtherThreads()
{
    return std::async(std::launch::async, [] {
               if (!DeviceLock.try_lock())
                   return false;
               DeviceLock.unlock();
               return true;
           }).get();
}
