# Reads the demo's record FILE back whole, with string(JSON), and prints
# a row a line: TEXT SHA256 PROVER OUTCOME SECONDS VERSIONS SAID, the
# outcome with its spaces as _, the versions as their count, SAID the
# report's first line as it is; before them, the date and the number of
# rows.
#   cmake -D FILE=record.json -P tests/record.cmake
file(READ ${FILE} json)
string(JSON date GET "${json}" date)
string(JSON system GET "${json}" system)
string(JSON cpu GET "${json}" cpu)
string(JSON rows LENGTH "${json}" rows)
execute_process(COMMAND echo "date ${date} rows ${rows}")
math(EXPR last "${rows} - 1")
foreach(i RANGE ${last})
  foreach(key text sha256 prover outcome seconds said)
    string(JSON ${key} GET "${json}" rows ${i} ${key})
  endforeach()
  # A null comes back empty: it is printed as null, to keep its place.
  if(seconds STREQUAL "")
    set(seconds null)
  endif()
  string(JSON versions LENGTH "${json}" rows ${i} versions)
  string(REPLACE " " "_" outcome "${outcome}")
  execute_process(COMMAND echo "${text} ${sha256} ${prover} ${outcome} ${seconds} ${versions} ${said}")
endforeach()
