#1=5
G1 X#1
G1 X[1+2]
o100 sub
G1 X1
o100 endsub
o100 call
O<drill> call [1] [2]
o101 if [#1 GT 2]
o101 endif
o102 while [#1 LT 3]
M98 P100 L2
O1000
