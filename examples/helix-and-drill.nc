(A helical bore and a drilling pattern, 60 x 30 mm, as CAM programs write them)
(The spindle and coolant are switched by hand: their codes are passed over with a note)
%
G90 G94 G17 G21 G40 G49 G80
T1 M6
S12000 M3
M8
(bore of 6 mm diameter at X20 Y20: a helical ramp 0.5 mm a turn, then a full circle at the bottom)
G0 Z5
G0 X23 Y20
G1 Z0.5 F300
G3 X23 Y20 Z0 I-3 J0 F600
G3 X23 Y20 Z-0.5 I-3 J0
G3 X23 Y20 Z-1 I-3 J0
G3 X23 Y20 Z-1.5 I-3 J0
G3 X23 Y20 Z-2 I-3 J0
G3 X23 Y20 I-3 J0
G0 Z5
(three holes, pecking 1 mm, back to the clear level of 5 mm between them)
G98 G83 X40 Y10 Z-4 R1 Q1 F150
X50
X60
G80
(two holes with a dwell at the bottom, back to R between them)
G0 X40 Y30
G99 G82 X40 Y30 Z-1.5 R1 P0.5 F150
X50
G80
G0 Z10
M5 M9
M30
%
