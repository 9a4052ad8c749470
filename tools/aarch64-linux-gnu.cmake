# Cross build for 64-bit Arm Debian (Raspberry Pi 4/5) with Debian's
# g++-aarch64-linux-gnu. The target's libraries come from Debian multiarch
# (for example libmpfr-dev:arm64 in /usr/lib/aarch64-linux-gnu), so the
# ordinary search paths hold them once the library architecture is set.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Static programs run under qemu-user without the target's loader and
# shared libraries, and start faster there: every test is a process.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# No binfmt registration is assumed: ctest, test discovery and the tests
# that start programs of the build name the emulator themselves.
find_program(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 REQUIRED)
