# The program of a later version of the page, for the deploy test: the same program, its script
# marked, so that the page shows which version it runs.
#   cmake -DPROGRAM=PROGRAM.js -DOUT=FOLDER/PROGRAM.js -P next_program.cmake
get_filename_component(folder ${OUT} DIRECTORY)
string(REGEX REPLACE "\\.js$" ".wasm" wasm ${PROGRAM})
file(COPY ${wasm} DESTINATION ${folder})
file(READ ${PROGRAM} script)
file(WRITE ${OUT} "${script}\nglobalThis.vellmarkVersion = 'next';\n")
