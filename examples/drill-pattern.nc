(Drill pattern in relative moves, 25 x 25 mm: rapid, plunge, dwell at the bottom, retract)
G21 G17
G90 G0 Z5
G0 X10 Y10
G91
G1 Z-7 F200
G4 P0.8
G0 Z7
G0 X15
G1 Z-7 F150
G4 P0.8
G0 Z7
G0 Y15
G1 Z-7 F100
G4 P1.5
G0 Z7
G0 X-15
G1 Z-7 F200
G4 P0.8
G0 Z7
G90
G0 X0 Y0
M2
