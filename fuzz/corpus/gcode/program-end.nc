G21 G90 G1 X1 F100
M2
G1 X2
(a comment after the end)
%
G2 X0 Y0 I1
A5
#1=2
