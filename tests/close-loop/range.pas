program range;
{ Reads a[3], one past the end. }
var a: array[0..2] of char; c: char; i: integer;
begin
  a[0] := 'a'; a[1] := 'b'; a[2] := 'c';
  for i := 0 to 2 do write(a[i]);
  i := 3;
  c := a[i]
end.
