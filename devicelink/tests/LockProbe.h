// Whether another thread could take DeviceLock right now.
#pragma once

bool DeviceLockIsFreeForOtherThreads();
