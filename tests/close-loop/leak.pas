program leak;
{ Never disposes of what it made with new. }
var p: ^char;
begin
  new(p);
  p^ := 'a';
  write(p^, 'bc')
end.
