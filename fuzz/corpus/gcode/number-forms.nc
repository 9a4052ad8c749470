g1x10y-2.5
X.5
X-.5
X+5
X5.
X5-
X--5
X1.2.3
X..5
X1,5
X	1
X 1 0
X1e5
X0x10
Xnan
