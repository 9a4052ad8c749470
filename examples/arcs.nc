(Circle of radius 15 mm around 20,20 and a flower of arcs, 35 x 35 mm in all: G2/G3 with centres in I/J)
G21 G90 G17 G91.1
G0 Z5
G0 X5 Y20
G1 Z-1 F250
G2 X35 Y20 I15 J0 F900
G2 X5 Y20 I-15 J0
G4 P0.25
(four petals, counter-clockwise)
G1 X20 Y20 F600
G3 X30 Y20 I5 J0
G3 X20 Y20 I-5 J0
G3 X20 Y30 I0 J5
G3 X20 Y20 I0 J-5
G3 X10 Y20 I-5 J0
G3 X20 Y20 I5 J0
G3 X20 Y10 I0 J-5
G3 X20 Y20 I0 J5
G0 Z5
M2
