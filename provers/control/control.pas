program Control;
const s='program Control;#const s=@;#var i:integer;#begin#for i:=1 to length(s) do#if s[i]=chr(64) then write(chr(39),s,chr(39))#else if s[i]=chr(35) then writeln#else write(s[i]);#writeln#end.';
var i:integer;
begin
for i:=1 to length(s) do
if s[i]=chr(64) then write(chr(39),s,chr(39))
else if s[i]=chr(35) then writeln
else write(s[i]);
writeln
end.
