(only a comment)
; only a comment
G1 X10 (open
G1 X10 )
(a) X1 (b)
(a;b) X1
X1 ) ; (
(x)(y)G1(z)X2
G1 X1 (a(b)
