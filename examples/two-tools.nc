(Two tools, 30 x 30 mm, as a hobby-router post writes them: the job stops at each tool change)
G21 G90 G17
G28 G91 Z0
G90
T1 M6
S10000 M3
G0 X10 Y10
G0 Z5
G1 Z-2 F100
G0 Z5
G0 X30 Y10
G1 Z-2 F100
G0 Z5
M5
G28 G91 Z0
G90
T2 M6
S12000 M3
G0 X20 Y30
G1 Z-3 F80
G0 Z5
M5
M30
