(before any absolute word: what a start position could change)
G91 G2 X3 R1.5
G2 Y3 R10
G2 X3 Z1 I1.5
G2 I0.5 Z1
G90 G0 Z5
G81 Y0 Z1 R1
G80
G2 I0.5 Z1
