%
A5 X1
U1 V2 W3 B4 C5 E6
#$%&*!?
,,,...---
T1 M6 D2 H3 L4 Q5 R6 O7
G54 X1
