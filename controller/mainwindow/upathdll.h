// The path viewer functions VX7_CNC imports from librouteview.so. The
// program links against the library, so it does not start without it.
#pragma once

extern "C" {
void clearpath();
void putxyz(double x, double y, double z);
void showpath();
void hidepath();
void clearplan();
void putplan(double x, double y, double z);
}
