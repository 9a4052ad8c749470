(Square 40 x 40 mm with a chamfer pass: straight lines, feed changes, a dwell)
G21 G90 G17
G0 Z5
G0 X0 Y0
G1 Z-1 F300
G4 P0.5
G1 X40 F1200
G1 Y40
G1 X0
G1 Y0
(slower second pass)
G1 Z-2 F300
G1 X40 Y0 F600
G1 X40 Y40
G1 X0 Y40
G1 X0 Y0
G0 Z5
G4 P1
G0 X0 Y0
M2
