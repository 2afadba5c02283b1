# Sourced by the web scripts: what Debian's emscripten needs around it.
# emcc's own tools look for their node modules (acorn, terser) here.
export NODE_PATH=/usr/share/nodejs
# emcc 3.1.6 predates Node 20's built-in fetch, which trips its tools.
export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch"
