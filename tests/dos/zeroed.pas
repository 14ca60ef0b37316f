{ A Pascal program for the tests, as zeroed.cpp is a C++ one: it ends with
  errorlevel 1 where its variables, which are not in the image, are not
  all zeros, and then fills them, so that a second run in the same place
  finds them filled unless the start-up clears them. It writes what it
  found. }
program Zeroed;
var
  data: array[1..2048] of Char;
  i: Integer;
  clean: Boolean;
begin
  clean := True;
  for i := 1 to 2048 do
  begin
    if data[i] <> #0 then clean := False;
    data[i] := 'x'
  end;
  if clean then WriteLn('zeroed') else WriteLn('not zeroed');
  if not clean then Halt(1)
end.
