-- wrk: each request from another of 65,536 client addresses, as a proxy in
-- front of the board (--behind-proxy) reports them in X-Real-IP, so that the
-- board's per-address read limit is checked, and passed, on every request.
local threads = 0

function setup(thread)
    thread:set("first", threads * 16411)
    threads = threads + 1
end

function init(args)
    at = first
end

function request()
    at = (at + 1) % 65536
    return wrk.format(nil, nil, { ["X-Real-IP"] = "10.77." .. math.floor(at / 256) .. "." .. (at % 256) })
end
